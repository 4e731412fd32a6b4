// What a drag carries, as every drag callback of the views receives it: the platform's data
// (not owned) and the number of items (1 for text, else the number of files).
#pragma once

#include <cstdint>

#include "toolkit/views/reference_counter.h"

namespace toolkit {

class CDragContainer : public CReferenceCounter {
  public:
    // The platform has already counted the items of `platformData`.
    CDragContainer(void* platformData, int32_t itemCount);
    ~CDragContainer() override;

    int32_t getCount() const { return itemCount; }
    void* getPlatformData() const { return platformData; }

  protected:
    void* platformData;
    int32_t itemCount;
    int32_t iterationIndex = 0;
    void* lastItem = nullptr; // storage for a fetched item; nothing here fetches one
};

} // namespace toolkit
