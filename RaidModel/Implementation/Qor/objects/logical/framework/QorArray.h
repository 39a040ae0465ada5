// An array of a framework-family controller, built from its framework
// device: the device's attributes with their display texts, the data drives
// and spares linked by unique id (each data drive with a chunk pair), the
// total size, the logical drives on it linked by drive number (each with a
// chunk pair and the last-deletable mark), and the RAID levels a new logical
// drive may have. The controller builds its hard drives and logical drives
// before its arrays.
#pragma once

#include "RaidModel/Interface/objects/logical/Array.h"
#include "common/containers/SharedPtr.h"

#include <string>

class QorAdapter;
namespace Core {
class Device;
}

class QorArray : public Array {
public:
    QorArray();
    // `index` is the device's position among the controller's array
    // devices; construction does not use it.
    QorArray(QorAdapter* adapter, Common::shared_ptr<Core::Device> device, unsigned long index);
    // The base part only: the copy shares no framework device.
    QorArray(const QorArray& right);
    QorArray& operator=(const QorArray&) = delete;
    ~QorArray() override;

    bool isInstanceOf(const char* name) const override;
    const char* typeName() const override;
    void writeTo(Writer* writer) const override;
    void writeToXML(Writer* writer) const override;

    // --- Operations of framework-family arrays (-1 elsewhere) ---
    // Blinks the data drives (`on`) for `interval` seconds, or stops them.
    Ret identifyDevice(bool on, unsigned int interval) override;
    Ret deleteArray() override;
    Ret consolidateSpace() override;
    // 2 dedicated, 4 auto replace.
    Ret setSpareType(EnumSpareType type) override;
    Ret setSSDLintra(bool accelarationMode) override;
    // 0 splits off a backup; 1 re-mirrors, 2 rolls back, 3 and above
    // activate the backup.
    Ret splitMirrorBackup(EnumSplitMirrorAction action) override;
    // 0 shrink, 1 expand, 2 move, 3 heal, with the drives named.
    Ret modifyArray(EnumModifyArrayType modifyType, AddrCollection& hdAddrCollection, bool bParityGroup) override;

    // The transformations modifyArray hands over to; `arrayPDList` holds
    // the drives of the array's chunks.
    Ret ExpandArray(AddrCollection& arrayPDList, AddrCollection& hdAddrCollection, bool bParityGroup);
    Ret ShrinkArray(AddrCollection& arrayPDList, AddrCollection& existingArrayHDAddrList, bool bParityGroup);
    Ret MoveArray(AddrCollection& arrayPDList, AddrCollection& hdAddrCollection, bool bParityGroup);
    Ret HealArray(AddrCollection& hdAddrCollection);

    QorAdapter* getQorAdapter() const { return controller; }
    const Common::shared_ptr<Core::Device>& getFrameworkDevice() const { return frameworkDevice; }
    const std::string& getUniqueId() const { return uniqueId; }

private:
    friend struct QorArrayBuild;

    QorAdapter* controller = nullptr;
    Common::shared_ptr<Core::Device> frameworkDevice;
    std::string uniqueId;
};
