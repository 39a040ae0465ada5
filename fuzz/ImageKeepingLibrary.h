// The back end's library with a controller that keeps a configuration
// image: no controller object hands out or takes the raw image of BACKUP
// and RESTORE (both answer "not supported"), so a restore would stop
// before its own work. This library answers both for every controller the
// commands name (they check the controller first) from one kept image of
// the commands' size, and keeps the image each restore hands over;
// everything else is the back end's.
#pragma once

#include "RaidLib/types/Buffer.h"
#include "RaidModel/Implementation/Qor/system/QorLib.h"
#include "frontend/commands/saved/ConfigurationImage.h"

#include <vector>

class ImageKeepingLibrary : public QorLib {
public:
    // The image the last restore handed over (empty before the first).
    static std::vector<unsigned char>& lastTaken()
    {
        static std::vector<unsigned char> image;
        return image;
    }

    Ret getControllerConfiguration(const Addr&, Buffer& configuration) override
    {
        configuration.Alloc(Frontend::ConfigurationImageSize, false);
        configuration.Clear();
        const std::vector<unsigned char>& kept = lastTaken();
        for (unsigned long i = 0; i < kept.size() && i < configuration.length; ++i)
            configuration.data[i] = kept[i];
        return Ret(0);
    }

    Ret setControllerConfiguration(const Addr& addrIN, EnumConfigurationSource source,
                                   const Buffer& configuration) override
    {
        if (configuration.length != Frontend::ConfigurationImageSize)
            return QorLib::setControllerConfiguration(addrIN, source, configuration);
        lastTaken().assign(configuration.data, configuration.data + configuration.length);
        return Ret(0);
    }
};
