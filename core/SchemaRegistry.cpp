#include "core/SchemaRegistry.h"

#include <cstring>

#include "common/DebugLogger.h"
#include "core/DeviceOperation.h"
#include "core/DeviceOperationCreator.h"

namespace Core {

namespace {

// The name of the creator's operation, learnt from a fresh operation that is
// dropped at once; empty when there is no creator or no operation.
std::string operationNameOf(DeviceOperationCreatorBase* creator)
{
    if (creator == nullptr)
        return std::string();
    Common::shared_ptr<DeviceOperation> operation = creator->createOperationPtr();
    return operation ? operation->name() : std::string();
}

bool fits(const std::string& name, unsigned int fieldSize)
{
    return name.size() < fieldSize && name.find('\0') == std::string::npos;
}

void copyName(char* field, const std::string& name)
{
    std::memcpy(field, name.c_str(), name.size() + 1);
}

// The framework core's progress lines.
constexpr int kLogMask = 4;

} // namespace

SchemaRegistry& SchemaRegistry::instance()
{
    static SchemaRegistry registry;
    return registry;
}

SchemaRegistry::SchemaRegistry() : m_types(), m_dependencies(new DependencyEntry[kMaxDependencies]()) {}

int SchemaRegistry::findSchemaType(const char* typeName) const
{
    if (typeName == nullptr)
        return -1;
    for (unsigned int i = 0; i < m_nextFreeType; ++i) {
        if (std::strcmp(m_types[i].typeName, typeName) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void SchemaRegistry::registerSchema(const std::string& typeName, OperationList* operations)
{
    if (fits(typeName, kTypeNameSize) && findSchemaType(typeName.c_str()) != -1)
        return;
    if (!fits(typeName, kTypeNameSize) || m_nextFreeType >= kMaxTypes) {
        Common::DebugLogger::Log(kLogMask, "Schema type not registered (name too long or table full): %s",
                                 typeName.c_str());
        return;
    }
    copyName(m_types[m_nextFreeType].typeName, typeName);
    m_types[m_nextFreeType].pOperations = operations;
    ++m_nextFreeType;
}

bool SchemaRegistry::isDeclared(const std::string& typeName, const std::string& operationName) const
{
    for (unsigned int i = 0; i < m_nextFreeDependency; ++i) {
        const DependencyEntry& entry = m_dependencies[i];
        if (operationName == entry.operationName && typeName == entry.typeName)
            return true;
    }
    return false;
}

Common::shared_ptr<DeviceOperationCreatorBase> SchemaRegistry::creatorOf(const std::string& operationName) const
{
    for (CreatorList::const_iterator it = m_creators.begin(); it != m_creators.end(); ++it) {
        if (it->operationName == operationName)
            return it->creator;
    }
    return Common::shared_ptr<DeviceOperationCreatorBase>();
}

void SchemaRegistry::registerOperation(const std::string& typeName,
                                       Common::shared_ptr<DeviceOperationCreatorBase> creator, bool automatic)
{
    const std::string operationName = operationNameOf(creator.get());
    if (!creator || isDeclared(typeName, operationName))
        return;
    if (!fits(typeName, kNameSize) || !fits(operationName, kNameSize) || m_nextFreeDependency >= kMaxDependencies) {
        Common::DebugLogger::Log(kLogMask, "Operation not registered (name too long or table full): %s %s",
                                 typeName.c_str(), operationName.c_str());
        return;
    }

    DependencyEntry& entry = m_dependencies[m_nextFreeDependency++];
    copyName(entry.typeName, typeName);
    copyName(entry.operationName, operationName);

    if (!creatorOf(operationName))
        m_creators.push_back(NamedCreator{operationName, creator});

    const int type = findSchemaType(typeName.c_str());
    if (automatic && type != -1 && m_types[type].pOperations != nullptr) {
        Common::shared_ptr<DeviceOperation> operation = creator->createOperationPtr();
        if (operation)
            m_types[type].pOperations->push_back(operation);
    }
}

void SchemaRegistry::enableOperation(const std::string& typeName, const std::string& operationName)
{
    if (!isDeclared(typeName, operationName))
        return;
    const int type = findSchemaType(typeName.c_str());
    if (type == -1 || m_types[type].pOperations == nullptr)
        return;
    OperationList& operations = *m_types[type].pOperations;
    for (OperationList::const_iterator it = operations.begin(); it != operations.end(); ++it) {
        if (*it && (*it)->name() == operationName)
            return;
    }
    Common::shared_ptr<DeviceOperationCreatorBase> creator = creatorOf(operationName);
    if (!creator)
        return;
    Common::shared_ptr<DeviceOperation> operation = creator->createOperationPtr();
    if (operation)
        operations.push_back(operation);
}

} // namespace Core

int FindSchemaTypeInRegistry(const char* typeName)
{
    return Core::SchemaRegistry::instance().findSchemaType(typeName);
}

void RegisterSchema(const std::string& typeName, Core::OperationList* operations)
{
    Core::SchemaRegistry::instance().registerSchema(typeName, operations);
}

void RegisterOperation(const std::string& typeName, Common::shared_ptr<DeviceOperationCreatorBase> creator,
                       bool automatic)
{
    Core::SchemaRegistry::instance().registerOperation(typeName, creator, automatic);
}
