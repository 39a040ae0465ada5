// Byte fixtures for the SES-2 enclosure tests: a small writer of bytes at
// offsets, and a builder that lays out the Configuration, Enclosure
// Status, Element Descriptor and Additional Element Status pages of an
// enclosure described by its element types and elements.
#pragma once

#include "RaidLib/types/Buffer.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// An enclosure device that stands alone in a test: it deletes its element
// children itself, as the tree's root would.
template <class Base = SES2EnclosureDevice>
class StandAlone : public Base {
public:
    using Base::Base;
    ~StandAlone() override { this->deleteAllChildren(); }
};

// Bytes set at offsets; the page grows to hold what is set.
class PageBytes {
public:
    PageBytes& set(size_t offset, std::initializer_list<unsigned> values)
    {
        for (unsigned value : values)
            at(offset++) = static_cast<uint8_t>(value);
        return *this;
    }
    PageBytes& text(size_t offset, const std::string& value)
    {
        for (char c : value)
            at(offset++) = static_cast<uint8_t>(c);
        return *this;
    }
    PageBytes& be16(size_t offset, unsigned value) { return set(offset, {value >> 8, value & 0xff}); }
    PageBytes& be64(size_t offset, uint64_t value)
    {
        for (int i = 0; i < 8; ++i)
            at(offset + i) = static_cast<uint8_t>(value >> (56 - 8 * i));
        return *this;
    }
    // Bytes 2-3 hold the length of what follows them.
    PageBytes& withPageLength()
    {
        return be16(2, bytes.size() < 4 ? 0 : static_cast<unsigned>(bytes.size() - 4));
    }
    size_t size() const { return bytes.size(); }
    uint8_t& at(size_t offset)
    {
        if (offset >= bytes.size())
            bytes.resize(offset + 1, 0);
        return bytes[offset];
    }
    Buffer buffer() const
    {
        return Buffer(static_cast<unsigned long>(bytes.size()), bytes.data());
    }

private:
    std::vector<uint8_t> bytes;
};

struct SesPhySpec {
    uint8_t identifier = 0;
    uint64_t sasAddress = 0;
    uint64_t attachedSASAddress = 0;
};

struct SesElementSpec {
    SesElementSpec(uint32_t statusIN = 0x01) : status(statusIN) {}

    uint32_t status;  // the four status bytes, byte 0 lowest
    std::string descriptor;
    // The Additional Element Status descriptor of a slot: none, or SAS with
    // or without EIP.
    bool sas = false;
    bool eip = false;
    uint8_t elementIndex = 0;
    uint8_t bay = 0;
    std::vector<SesPhySpec> phys;
};

struct SesTypeSpec {
    SesTypeSpec(uint8_t typeIN, std::vector<SesElementSpec> elementsIN, uint8_t subenclosureIN = 0,
                std::string textIN = "")
        : type(typeIN), elements(std::move(elementsIN)), subenclosure(subenclosureIN),
          text(std::move(textIN))
    {
    }

    uint8_t type = 0;
    std::vector<SesElementSpec> elements;
    uint8_t subenclosure = 0;
    std::string text;
};

class SesPages {
public:
    std::vector<SesTypeSpec> types;
    std::string vendor = "VNDR";
    std::string product = "SHELF";
    uint64_t logicalID = 0x5000000000000001ull;
    uint32_t generation = 0x11223344;
    // The first 8 vendor-specific bytes of the primary descriptor.
    uint64_t vendorSpecific = 0;

    Buffer configuration() const
    {
        PageBytes page;
        page.set(0, {0x01, 0x00});
        page.set(4, {generation >> 24, (generation >> 16) & 0xff, (generation >> 8) & 0xff,
                     generation & 0xff});
        // One primary descriptor of 48 bytes holding every type.
        page.set(8, {0x00, 0x00, static_cast<unsigned>(types.size()), 44});
        page.be64(12, logicalID);
        page.text(20, padded(vendor, 8)).text(28, padded(product, 16)).text(44, "0001");
        page.be64(48, vendorSpecific);
        size_t at = 56;
        for (const SesTypeSpec& type : types) {
            page.set(at, {type.type, static_cast<unsigned>(type.elements.size()),
                          type.subenclosure, static_cast<unsigned>(type.text.size())});
            at += 4;
        }
        for (const SesTypeSpec& type : types) {
            page.text(at, type.text);
            at += type.text.size();
        }
        page.at(at == 56 ? 55 : at - 1);
        return page.withPageLength().buffer();
    }

    Buffer status() const
    {
        PageBytes page;
        page.set(0, {0x02});
        size_t at = 8;
        for (const SesTypeSpec& type : types) {
            page.set(at, {0xee, 0xee, 0xee, 0xee});  // the overall status element
            at += 4;
            for (const SesElementSpec& element : type.elements) {
                for (int i = 0; i < 4; ++i)
                    page.at(at + i) = static_cast<uint8_t>(element.status >> (8 * i));
                at += 4;
            }
        }
        page.at(at - 1);
        return page.withPageLength().buffer();
    }

    Buffer descriptors() const
    {
        PageBytes page;
        page.set(0, {0x07});
        size_t at = 8;
        auto add = [&](const std::string& text) {
            page.be16(at + 2, static_cast<unsigned>(text.size())).text(at + 4, text);
            page.at(at + 3);
            at += 4 + text.size();
        };
        for (const SesTypeSpec& type : types) {
            add("overall");
            for (const SesElementSpec& element : type.elements)
                add(element.descriptor);
        }
        return page.withPageLength().buffer();
    }

    Buffer additional() const
    {
        PageBytes page;
        page.set(0, {0x0a});
        size_t at = 8;
        for (const SesTypeSpec& type : types) {
            if (type.type != 1 && type.type != 23)
                continue;
            for (const SesElementSpec& element : type.elements) {
                if (!element.sas) {
                    // A slot of another protocol (parallel SCSI).
                    page.set(at, {0x01, 6, 0, 0, 0, 0, 0, 0});
                    at += 8;
                    continue;
                }
                const size_t phyAt = element.eip ? 8 : 4;
                const size_t length = phyAt + 28 * element.phys.size();
                page.set(at, {element.eip ? 0x16u : 0x06u, static_cast<unsigned>(length - 2)});
                if (element.eip)
                    page.set(at + 3, {element.elementIndex, static_cast<unsigned>(element.phys.size()),
                                      0, 0, element.bay});
                else
                    page.set(at + 2, {static_cast<unsigned>(element.phys.size()), 0});
                for (size_t i = 0; i < element.phys.size(); ++i) {
                    const size_t p = at + phyAt + 28 * i;
                    page.set(p, {0x10});
                    page.be64(p + 4, element.phys[i].attachedSASAddress);
                    page.be64(p + 12, element.phys[i].sasAddress);
                    page.set(p + 20, {element.phys[i].identifier});
                    page.at(p + 27);
                }
                at += length;
            }
        }
        page.at(at < 8 ? 7 : at - 1);
        return page.withPageLength().buffer();
    }

    // Delivers the pages as the back end does and decodes them.
    void deliverTo(SES2EnclosureDevice& device) const
    {
        device.setConfigurationPage(configuration());
        device.setStatusPage(status());
        device.setElementDescriptorPage(descriptors());
        device.setDeviceElementStatusPage(additional());
        device.initSESData();
    }

private:
    static std::string padded(std::string text, size_t width)
    {
        text.resize(width, ' ');
        return text;
    }
};
