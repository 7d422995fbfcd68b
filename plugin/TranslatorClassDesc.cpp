/*
 * Describes the utility to the host with fixed answers and hands out the one existing object.
 */
#include "plugin/TranslatorClassDesc.h"

#include "plugin/TranslatorUtility.h"

int TranslatorClassDesc::IsPublic() noexcept { return 1; }

// The cast comes before void* erases the type, so the pointer holds the address of the UtilityObj
// base.
void* TranslatorClassDesc::Create(int) noexcept { return static_cast<UtilityObj*>(&utility_); }

const char* TranslatorClassDesc::ClassName() noexcept { return "Chromabind"; }

SClass_ID TranslatorClassDesc::SuperClassID() noexcept { return UTILITY_CLASS_ID; }

Class_ID TranslatorClassDesc::ClassID() noexcept { return TRANSLATOR_CLASS_ID; }

const char* TranslatorClassDesc::Category() noexcept { return "Vostrel Utilities"; }
