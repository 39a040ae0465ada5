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

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/OperationList.h"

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
    void registerSchema(std::string_view typeName, OperationList* operations);
    // Declares (type, the creator's operation); keeps the first creator of
    // each operation name; an automatic one also places an instance in the
    // type's list when the type is registered.
    void registerOperation(std::string_view typeName, const Common::shared_ptr<DeviceOperationCreatorBase>& creator,
                           bool automatic);
    // Enables a declared operation for a type: places one instance, made by
    // the first creator of that name, unless the type's list holds one. This
    // is what Core::Device::RegisterOperation does for the front ends.
    void enableOperation(std::string_view typeName, std::string_view operationName);
    // The type's operation list, or null when the type is unknown or has
    // none.
    OperationList* operationsOf(std::string_view typeName) const;
    // Calls `visit(typeName, operationName)` for every declared pair, by
    // type name and then operation name.
    template <class Visit>
    void forEachDeclaredPair(Visit&& visit) const
    {
        for (const auto& type : m_declared)
            for (const std::string& operation : type.second)
                visit(type.first, operation);
    }

private:
    struct TypeEntry {
        char typeName[kTypeNameSize];
        OperationList* pOperations;
    };
    // The declared pairs: the operation names of each type name. Both are
    // searched by the caller's text in place.
    using OperationNames = std::set<std::string, std::less<>>;
    using DeclaredPairs = std::map<std::string, OperationNames, std::less<>>;
    // The first creator of each operation name, by that name, learnt once
    // when the creator is kept.
    using CreatorsByName = std::map<std::string, Common::shared_ptr<DeviceOperationCreatorBase>, std::less<>>;

    bool isDeclared(std::string_view typeName, std::string_view operationName) const;
    // Null when no creator of that name is kept.
    DeviceOperationCreatorBase* creatorOf(std::string_view operationName) const;
    // Index of the type, or -1.
    int indexOf(std::string_view typeName) const;

    TypeEntry m_types[kMaxTypes];
    unsigned int m_nextFreeType = 0;
    DeclaredPairs m_declared;
    unsigned int m_declaredCount = 0;
    CreatorsByName m_creators;
};

} // namespace Core

int FindSchemaTypeInRegistry(const char* typeName);
void RegisterSchema(std::string_view typeName, Core::OperationList* operations);
void RegisterOperation(std::string_view typeName, const Common::shared_ptr<DeviceOperationCreatorBase>& creator,
                       bool automatic);
