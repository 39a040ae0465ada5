// Watches every block of memory the process frees while a scan lives, and
// counts those that still hold one of the scan's texts: a secret given back
// to the allocator without being overwritten first. It rests on the
// allocator hooks of the sanitizers (a free hook runs before the block is
// released, so the block is still readable); a build without a sanitizer
// has none, and `available()` then answers false.
//
// One scan at a time. The texts are copied when the scan is made and freed
// after it stopped watching, so the scan never finds its own copies; a
// test keeps its own copies of the secret alive until the scan is gone
// (and hands named texts, not temporaries, to the scan).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*)) __attribute__((weak));
std::size_t __sanitizer_get_allocated_size(const volatile void* p) __attribute__((weak));
}

namespace TestSupport {

class FreedSecretScan {
public:
    // The texts are named, not copied, until the scan holds its own copies:
    // a temporary copy made for the call would be freed once it watches.
    FreedSecretScan(std::initializer_list<std::reference_wrapper<const std::string>> texts)
        : m_texts(texts.begin(), texts.end())
    {
        start();
    }
    explicit FreedSecretScan(const std::vector<std::string>& texts) : m_texts(texts) { start(); }
    ~FreedSecretScan() { active().store(nullptr, std::memory_order_release); }
    FreedSecretScan(const FreedSecretScan&) = delete;
    FreedSecretScan& operator=(const FreedSecretScan&) = delete;

    // The hooks are there (a sanitizer build) and installed.
    static bool available()
    {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                      __sanitizer_get_allocated_size != nullptr &&
                                      __sanitizer_install_malloc_and_free_hooks(&allocated, &freed) != 0;
        return installed;
    }

    // The freed blocks that held one of the texts, so far.
    std::size_t found() const { return m_found.load(std::memory_order_acquire); }

private:
    void start()
    {
        if (available())
            active().store(this, std::memory_order_release);
    }

    static std::atomic<FreedSecretScan*>& active()
    {
        static std::atomic<FreedSecretScan*> scan{nullptr};
        return scan;
    }

    // The hooks come in pairs; allocations are not looked at.
    static void allocated(const volatile void*, std::size_t) {}

    // Runs inside the allocator: it reads the block and allocates nothing.
    static void freed(const volatile void* block)
    {
        FreedSecretScan* scan = active().load(std::memory_order_acquire);
        if (scan == nullptr || block == nullptr)
            return;
        const std::size_t size = __sanitizer_get_allocated_size(block);
        const void* bytes = const_cast<const void*>(block);
        for (const std::string& text : scan->m_texts) {
            if (!text.empty() && size >= text.size() && memmem(bytes, size, text.data(), text.size()) != nullptr) {
                scan->m_found.fetch_add(1, std::memory_order_acq_rel);
                return;
            }
        }
    }

    const std::vector<std::string> m_texts;
    std::atomic<std::size_t> m_found{0};
};

} // namespace TestSupport
