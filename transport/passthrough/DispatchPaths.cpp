#include "transport/passthrough/DispatchPaths.h"

#include "transport/handles/DeviceAddress.h"
#include "transport/handles/StorageAdapterType.h"

namespace Core {
namespace SysMod {

using namespace Interface::SysMod::Discovery;

namespace {

constexpr int Aac = StorageAdapterAac, Bmic = StorageAdapterBmic, Csmi = StorageAdapterCsmi;
constexpr int Generic = StorageAdapterGeneric, Any = AnyAdapterKind;
using C = DispatchCommand;
using F = AddressForm;
using H = DispatchHandler;

bool hasForm(AddressForm form, const std::string& address, const std::string& interfaceType)
{
    switch (form) {
    case F::Any:
        return true;
    case F::Empty:
        return address.empty();
    case F::EmptyOverScsi:
        return address.empty() && (interfaceType == "SCSI" || interfaceType == "SCSIPT");
    case F::Ciss:
        return addressHasForm(address, "CISS");
    case F::Bmic:
        return addressHasForm(address, "BMIC");
    case F::Csmi:
        return addressHasForm(address, "CSMI");
    case F::Scsi:
        return addressHasForm(address, "SCSI");
    }
    return false;
}

} // namespace

const std::vector<DispatchPath>& dispatchPaths()
{
    static const std::vector<DispatchPath> paths = {
        // SCSI: the SCSI handler serves aacraid and SG_IO; every other kind
        // goes by the address's form.
        {C::Scsi, Aac, F::Scsi, H::ScsiHandler, "scsi-aac-btl"},
        {C::Scsi, Aac, F::Ciss, H::ScsiHandler, "scsi-aac-ciss"},
        {C::Scsi, Aac, F::Any, H::ScsiHandler, nullptr},
        {C::Scsi, Generic, F::Any, H::ScsiHandler, "scsi-sg"},
        {C::Scsi, Any, F::Ciss, H::CissAddressed, "scsi-ciss-lun"},
        {C::Scsi, Any, F::Bmic, H::CissAddressed, "scsi-bmic-volume"},
        {C::Scsi, Any, F::Csmi, H::CsmiAddressed, "scsi-csmi"},
        {C::Scsi, Any, F::Any, H::None, nullptr},
        // BMIC to the controller: the cciss pass-through, the CSMI SSP
        // pass-through, the aacraid paths of its address, SG_IO.
        {C::Bmic, Bmic, F::Any, H::BmicHandler, "bmic-ciss"},
        {C::Bmic, Csmi, F::Any, H::BmicHandler, "bmic-csmi"},
        {C::Bmic, Aac, F::Scsi, H::BmicHandler, "bmic-aac"},
        {C::Bmic, Aac, F::Ciss, H::BmicHandler, "bmic-aac-ciss"},
        {C::Bmic, Aac, F::Any, H::BmicHandler, nullptr},
        {C::Bmic, Any, F::Any, H::BmicHandler, "bmic-sg"},
        // Logical-drive blocks: aacraid and cciss only.
        {C::LogicalIo, Aac, F::Any, H::LogicalIoHandler, "logical-aac"},
        {C::LogicalIo, Bmic, F::Any, H::LogicalIoHandler, "logical-ciss"},
        {C::LogicalIo, Any, F::Any, H::LogicalIoHandler, nullptr},
        // ATA: a CISS or CSMI address along the SCSI paths of its kind; no
        // address over SG_IO when the interface is SCSI.
        {C::Ata, Aac, F::Ciss, H::AtaAsScsi, "ata-aac-ciss"},
        {C::Ata, Aac, F::Csmi, H::AtaAsScsi, nullptr},
        {C::Ata, Generic, F::Ciss, H::AtaAsScsi, "ata-sg-ciss"},
        {C::Ata, Generic, F::Csmi, H::AtaAsScsi, "ata-sg-csmi"},
        {C::Ata, Any, F::Ciss, H::AtaAsScsi, "ata-ciss"},
        {C::Ata, Any, F::Csmi, H::AtaAsScsi, "ata-csmi"},
        {C::Ata, Any, F::EmptyOverScsi, H::AtaOverSgIo, "ata-sg"},
        {C::Ata, Any, F::Empty, H::AtaNative, nullptr},
        {C::Ata, Any, F::Any, H::None, nullptr},
    };
    return paths;
}

const DispatchPath& dispatchPathFor(DispatchCommand command, uint16_t adapterKind, const std::string& address,
                                    const std::string& interfaceType)
{
    for (const DispatchPath& path : dispatchPaths())
        if (path.command == command && (path.adapterKind == Any || path.adapterKind == adapterKind) &&
            hasForm(path.form, address, interfaceType))
            return path;
    // Every command ends in an entry that takes any kind and form.
    static const DispatchPath none[] = {{C::Scsi, Any, F::Any, H::None, nullptr},
                                        {C::Bmic, Any, F::Any, H::None, nullptr},
                                        {C::LogicalIo, Any, F::Any, H::None, nullptr},
                                        {C::Ata, Any, F::Any, H::None, nullptr}};
    return none[static_cast<int>(command)];
}

} // namespace SysMod
} // namespace Core
