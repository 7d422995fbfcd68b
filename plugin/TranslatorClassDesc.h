#pragma once
// The descriptor through which the host finds the utility.
#include "host/ClassDesc.h"

class TranslatorUtility;

constexpr Class_ID TRANSLATOR_CLASS_ID(0x406630AC, 0x60B852EC);

class TranslatorClassDesc : public ClassDesc {
public:
    explicit TranslatorClassDesc(TranslatorUtility& utility) : utility_(utility) {}

    // The host's questions allocate nothing, so nothing can escape into the host.
    int IsPublic() noexcept override;
    // The one static utility, whatever the flag.
    void* Create(int loading) noexcept override;
    const char* ClassName() noexcept override;
    SClass_ID SuperClassID() noexcept override;
    Class_ID ClassID() noexcept override;
    const char* Category() noexcept override;

private:
    TranslatorUtility& utility_;
};
