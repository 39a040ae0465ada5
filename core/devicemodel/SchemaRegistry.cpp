#include "core/devicemodel/SchemaRegistry.h"

#include <cstring>
#include <utility>

#include "common/streams/DebugLogger.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/devicemodel/DeviceOperationCreator.h"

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

bool fits(std::string_view name, unsigned int fieldSize)
{
    return name.size() < fieldSize && name.find('\0') == std::string_view::npos;
}

void copyName(char* field, std::string_view name)
{
    std::memcpy(field, name.data(), name.size());
    field[name.size()] = '\0';
}

// The framework core's progress lines.
constexpr int kLogMask = 4;

} // namespace

SchemaRegistry& SchemaRegistry::instance()
{
    static SchemaRegistry registry;
    return registry;
}

SchemaRegistry::SchemaRegistry() : m_types() {}

int SchemaRegistry::findSchemaType(const char* typeName) const
{
    return typeName == nullptr ? -1 : indexOf(typeName);
}

int SchemaRegistry::indexOf(std::string_view typeName) const
{
    for (unsigned int i = 0; i < m_nextFreeType; ++i) {
        if (typeName == m_types[i].typeName)
            return static_cast<int>(i);
    }
    return -1;
}

OperationList* SchemaRegistry::operationsOf(std::string_view typeName) const
{
    const int type = indexOf(typeName);
    return type == -1 ? nullptr : m_types[type].pOperations;
}

void SchemaRegistry::registerSchema(std::string_view typeName, OperationList* operations)
{
    const bool nameFits = fits(typeName, kTypeNameSize);
    if (nameFits && indexOf(typeName) != -1)
        return;
    if (!nameFits || m_nextFreeType >= kMaxTypes) {
        Common::DebugLogger::Log(kLogMask, "Schema type not registered (name too long or table full): %s",
                                 std::string(typeName).c_str());
        return;
    }
    copyName(m_types[m_nextFreeType].typeName, typeName);
    m_types[m_nextFreeType].pOperations = operations;
    ++m_nextFreeType;
}

bool SchemaRegistry::isDeclared(std::string_view typeName, std::string_view operationName) const
{
    const DeclaredPairs::const_iterator type = m_declared.find(typeName);
    return type != m_declared.end() && type->second.find(operationName) != type->second.end();
}

DeviceOperationCreatorBase* SchemaRegistry::creatorOf(std::string_view operationName) const
{
    const CreatorsByName::const_iterator found = m_creators.find(operationName);
    return found == m_creators.end() ? nullptr : found->second.get();
}

void SchemaRegistry::registerOperation(std::string_view typeName,
                                       const Common::shared_ptr<DeviceOperationCreatorBase>& creator, bool automatic)
{
    if (!creator)
        return;
    std::string operationName = operationNameOf(creator.get());
    if (isDeclared(typeName, operationName))
        return;
    if (!fits(typeName, kNameSize) || !fits(operationName, kNameSize) || m_declaredCount >= kMaxDependencies) {
        Common::DebugLogger::Log(kLogMask, "Operation not registered (name too long or table full): %s %s",
                                 std::string(typeName).c_str(), operationName.c_str());
        return;
    }

    DeclaredPairs::iterator type = m_declared.find(typeName);
    if (type == m_declared.end())
        type = m_declared.emplace(std::string(typeName), OperationNames()).first;
    type->second.insert(operationName);
    ++m_declaredCount;

    m_creators.emplace(std::move(operationName), creator);

    OperationList* operations = operationsOf(typeName);
    if (automatic && operations != nullptr) {
        Common::shared_ptr<DeviceOperation> operation = creator->createOperationPtr();
        if (operation)
            operations->push_back(operation);
    }
}

void SchemaRegistry::enableOperation(std::string_view typeName, std::string_view operationName)
{
    if (!isDeclared(typeName, operationName))
        return;
    OperationList* operations = operationsOf(typeName);
    if (operations == nullptr)
        return;
    for (OperationList::const_iterator it = operations->begin(); it != operations->end(); ++it) {
        if (*it && (*it)->name() == operationName)
            return;
    }
    DeviceOperationCreatorBase* creator = creatorOf(operationName);
    if (creator == nullptr)
        return;
    Common::shared_ptr<DeviceOperation> operation = creator->createOperationPtr();
    if (operation)
        operations->push_back(operation);
}

} // namespace Core

int FindSchemaTypeInRegistry(const char* typeName)
{
    return Core::SchemaRegistry::instance().findSchemaType(typeName);
}

void RegisterSchema(std::string_view typeName, Core::OperationList* operations)
{
    Core::SchemaRegistry::instance().registerSchema(typeName, operations);
}

void RegisterOperation(std::string_view typeName, const Common::shared_ptr<DeviceOperationCreatorBase>& creator,
                       bool automatic)
{
    Core::SchemaRegistry::instance().registerOperation(typeName, creator, automatic);
}
