// Which operations a device offers is decided per device type. Three
// process-wide tables, filled once at start-up on the main thread and only
// read afterwards, carry that decision:
//   - the schema types: a type name and its class's operation list;
//   - the declared (type, operation name) pairs;
//   - one operation creator per operation name.
// A module declares its types and one creator per (type, operation); a
// creator registered as automatic places an instance in the type's list at
// once. The other declared operations stay dormant until a front end enables
// them by type and name. Nothing can be enabled that no module declared.
//
// Every call reports nothing: unknown names, duplicates and registrations
// beyond a table's capacity or a field's width are ignored.
#pragma once

#include <memory>
#include <string>

#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/OperationList.h"

class DeviceOperationCreatorBase;

namespace Core {

class SchemaRegistry {
public:
    static constexpr unsigned int kMaxTypes = 30;
    static constexpr unsigned int kTypeNameSize = 104; // with the closing zero
    static constexpr unsigned int kMaxDependencies = 1000;
    static constexpr unsigned int kNameSize = 100; // with the closing zero

    // The process-wide tables.
    static SchemaRegistry& instance();

    SchemaRegistry();

    // Index of the type, or -1.
    int findSchemaType(const char* typeName) const;
    // Registers a type with its class's operation list; a type registered
    // before keeps its first list.
    void registerSchema(const std::string& typeName, OperationList* operations);
    // Declares (type, the creator's operation); keeps the first creator of
    // each operation name; an automatic one also places an instance in the
    // type's list when the type is registered.
    void registerOperation(const std::string& typeName, Common::shared_ptr<DeviceOperationCreatorBase> creator,
                           bool automatic);
    // Enables a declared operation for a type: places one instance, made by
    // the first creator of that name, unless the type's list holds one. This
    // is what Core::Device::RegisterOperation does for the front ends.
    void enableOperation(const std::string& typeName, const std::string& operationName);

private:
    struct TypeEntry {
        char typeName[kTypeNameSize];
        OperationList* pOperations;
    };
    struct DependencyEntry {
        char typeName[kNameSize];
        char operationName[kNameSize];
    };
    // Each creator with the name of its operation, learnt once when it is
    // kept.
    struct NamedCreator {
        std::string operationName;
        Common::shared_ptr<DeviceOperationCreatorBase> creator;
    };
    using CreatorList = Common::list<NamedCreator>;

    bool isDeclared(const std::string& typeName, const std::string& operationName) const;
    Common::shared_ptr<DeviceOperationCreatorBase> creatorOf(const std::string& operationName) const;

    TypeEntry m_types[kMaxTypes];
    unsigned int m_nextFreeType = 0;
    std::unique_ptr<DependencyEntry[]> m_dependencies;
    unsigned int m_nextFreeDependency = 0;
    CreatorList m_creators;
};

} // namespace Core

int FindSchemaTypeInRegistry(const char* typeName);
void RegisterSchema(const std::string& typeName, Core::OperationList* operations);
void RegisterOperation(const std::string& typeName, Common::shared_ptr<DeviceOperationCreatorBase> creator,
                       bool automatic);
