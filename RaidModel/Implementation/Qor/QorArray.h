// An array of a framework-family controller, built from its framework
// device: the device's attributes with their display texts, the data drives
// and spares linked by unique id (each data drive with a chunk pair), the
// total size, the logical drives on it linked by drive number (each with a
// chunk pair and the last-deletable mark), and the RAID levels a new logical
// drive may have. The controller builds its hard drives and logical drives
// before its arrays.
#pragma once

#include "RaidModel/Interface/Array.h"
#include "common/SharedPtr.h"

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

    QorAdapter* getQorAdapter() const { return controller; }
    const Common::shared_ptr<Core::Device>& getFrameworkDevice() const { return frameworkDevice; }
    const std::string& getUniqueId() const { return uniqueId; }

private:
    friend struct QorArrayBuild;

    QorAdapter* controller = nullptr;
    Common::shared_ptr<Core::Device> frameworkDevice;
    std::string uniqueId;
};
