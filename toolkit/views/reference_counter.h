// The intrusive reference count of every shared toolkit object. Construction gives the creator
// one reference; keepers retain and release; the last release destroys. The count is a plain
// integer: toolkit objects live on the user-interface thread only.
#pragma once

#include <cstdint>

namespace toolkit {

class CReferenceCounter {
  public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    virtual ~CReferenceCounter() = default;
    virtual void release() {
        if (--referenceCount == 0) delete this;
    }
    virtual void retain() { ++referenceCount; }

    int32_t getNbReference() const { return referenceCount; }

  protected:
    int32_t referenceCount = 1;
};

} // namespace toolkit
