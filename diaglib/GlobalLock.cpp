#include "diaglib/GlobalLock.h"

#include "common/synchronization/NamedSemaphores.h"
#include "platform/Kernel.h"

#include <cerrno>
#include <fcntl.h>

namespace KVXCOMMON {

namespace {

constexpr mode_t LockMode = 0644;

std::string systemName(const std::string& name)
{
    return Common::Synchronization::semaphoreName(name.c_str());
}

} // namespace

GlobalLock::GlobalLock(const std::string& name) : m_name(name) {}

GlobalLock::~GlobalLock()
{
    if (!m_open)
        return;
    if (m_owner)
        Destroy(false);
    else
        Close();
}

bool GlobalLock::OpenNew(bool take)
{
    if (m_open)
        return true;
    m_acquired = false;
    sem_t* semaphore =
        Platform::current().openNamedSemaphore(systemName(m_name), O_CREAT | O_EXCL, LockMode, take ? 0u : 1u);
    if (semaphore != SEM_FAILED) {
        m_semaphore = semaphore;
        m_open = true;
        m_owner = true;
        m_acquired = take;
    }
    return m_open;
}

bool GlobalLock::OpenExisting()
{
    if (m_open)
        return true;
    m_acquired = false;
    sem_t* semaphore = Platform::current().openNamedSemaphore(systemName(m_name), 0);
    if (semaphore != SEM_FAILED) {
        m_semaphore = semaphore;
        m_open = true;
    }
    return m_open;
}

bool GlobalLock::Acquire(bool becomeOwner)
{
    if (m_open && !m_acquired && sem_trywait(m_semaphore) == 0) {
        m_acquired = true;
        if (becomeOwner)
            m_owner = true;
    }
    return m_acquired;
}

void GlobalLock::Release(bool giveUpOwnership)
{
    if (m_open && m_acquired) {
        sem_post(m_semaphore);
        m_acquired = false;
    }
    if (m_owner && giveUpOwnership)
        m_owner = false;
}

bool GlobalLock::Test()
{
    if (!m_open)
        return m_acquired;
    if (m_acquired)
        return true;
    if (sem_trywait(m_semaphore) != 0)
        return errno == EAGAIN;
    // It was free: hand it straight back.
    m_acquired = true;
    Release(false);
    return false;
}

void GlobalLock::Close()
{
    if (!m_open)
        return;
    if (m_acquired)
        Release(false);
    Platform::current().closeNamedSemaphore(m_semaphore);
    m_semaphore = nullptr;
    m_open = false;
}

void GlobalLock::Destroy(bool force)
{
    Close();
    if (m_owner || force) {
        Platform::current().removeNamedSemaphore(systemName(m_name));
        m_owner = false;
    }
}

} // namespace KVXCOMMON
