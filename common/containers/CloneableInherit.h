// Placed between a framework base class and a concrete class: gives the
// concrete class the base's cloneImpl, which returns a new copy of the
// object owned by a new pointer of the base's pointer type.
#pragma once

namespace Common {

template <class Base, class Ptr, class Derived>
class CloneableInherit : public Base {
public:
    using Base::Base;
    CloneableInherit() = default;
    CloneableInherit(const CloneableInherit&) = default;
    CloneableInherit& operator=(const CloneableInherit&) = default;
    ~CloneableInherit() override = default;

    // A Derived copy-constructed from this object; the pointer is its only
    // owner.
    Ptr cloneImpl() const override { return Ptr(new Derived(static_cast<const Derived&>(*this))); }
};

} // namespace Common
