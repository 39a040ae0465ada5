#include "core/module/KAVUModule.h"

namespace Interface {
namespace KAVUMod {

bool m_enableDebugXMLFile = false;
bool m_enableProfiling = false;

int VersionMajor()
{
    return 8;
}

int VersionMinor()
{
    return 4;
}

int VersionBuild()
{
    return 12;
}

int VersionExternal()
{
    return 12;
}

int VersionInternal()
{
    return 5;
}

bool debugXMLFileEnabled()
{
    return m_enableDebugXMLFile;
}

bool profilingEnabled()
{
    return m_enableProfiling;
}

} // namespace KAVUMod
} // namespace Interface
