#pragma once
// The descriptor through which the host finds the utility.
#include "host/ClassDesc.h"

class TranslatorUtility;

constexpr Class_ID TRANSLATOR_CLASS_ID(0x406630AC, 0x60B852EC);

class TranslatorClassDesc : public ClassDesc {
public:
    explicit TranslatorClassDesc(TranslatorUtility& utility) : utility_(utility) {}

    int IsPublic() override;
    // The one static utility, whatever the flag.
    void* Create(int loading) override;
    const char* ClassName() override;
    SClass_ID SuperClassID() override;
    Class_ID ClassID() override;
    const char* Category() override;

private:
    TranslatorUtility& utility_;
};
