// The plug-in interface: the operations through which every command acts
// on one object of the current tree, each addressed by an Addr.
//
// Every operation runs in one frame (forward): it finds the addressed
// object in the current tree, checks that the object is of a class the
// operation accepts, calls the object's own operation and returns that
// operation's status unchanged. The frame's own failures:
//   no current tree        -2 (SignedReturnValue 0)
//   no object at the address  -12
//   object of another class   -2 (SignedReturnValue 0)
//   any exception             -13 (other fields as they were)
// each with a line in the family's error file.
#pragma once

#include "RaidLib/Addr.h"
#include "RaidLib/Nexlor.h"
#include "RaidLib/RaidObjectInterface.h"
#include "RaidLib/StorDebugTracer.h"

#include <initializer_list>

// The text of the wrong-class failure.
extern const char* const pInvalidObjectString;

class NexlorPlugin : public Nexlor {
public:
    explicit NexlorPlugin(EnumNexlorType type);
    ~NexlorPlugin() override;

    // Builds a new current tree whose controllers are filed under `proxy`,
    // discovering them through `library`.
    Ret getSystemConfigWithProxy(SystemInterface* proxy, Nexlor* library);

protected:
    // Runs `operation(object)` on the object at `addrIN` when it is an
    // instance of one of `classes`, inside a scope traced as `traceName`.
    template <class Operation>
    Ret forward(const char* traceName, const Addr& addrIN,
                std::initializer_list<const char*> classes, Operation&& operation,
                uint64_t mask = StorDebugTracer::Operation)
    {
        StorDebugTracer tracer(libType, mask, traceName);
        Ret result(0);
        try {
            if (RaidObjectInterface* object = findAddressed(addrIN, classes, result))
                result = operation(*object);
        } catch (...) {
            frameException(result);
        }
        return result;
    }

    // The frame's look-up: the object at `addrIN` when there is a current
    // tree, the address names an object and the object is an instance of
    // one of `classes`; otherwise null with the failure in `result`.
    RaidObjectInterface* findAddressed(const Addr& addrIN,
                                       std::initializer_list<const char*> classes, Ret& result);
    // A parameter check of an operation failed: -2 and its error line.
    Ret pluginBadParameter(const char* what);
    void frameException(Ret& result);
};
