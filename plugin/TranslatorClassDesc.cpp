#include "plugin/TranslatorClassDesc.h"

#include "plugin/TranslatorUtility.h"

int TranslatorClassDesc::IsPublic() { return 1; }

void* TranslatorClassDesc::Create(int) { return static_cast<UtilityObj*>(&utility_); }

const char* TranslatorClassDesc::ClassName() { return "Chromabind"; }

SClass_ID TranslatorClassDesc::SuperClassID() { return UTILITY_CLASS_ID; }

Class_ID TranslatorClassDesc::ClassID() { return TRANSLATOR_CLASS_ID; }

const char* TranslatorClassDesc::Category() { return "Vostrel Utilities"; }
