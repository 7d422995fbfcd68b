#pragma once
#include "host/HostTypes.h"

// The object a node refers to: geometry, camera, light, shape, helper...
class Object {
public:
    virtual SClass_ID SuperClassID() = 0;

protected:
    ~Object() = default;
};
