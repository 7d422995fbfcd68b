#pragma once

// A material of the scene. Materials belong to the host; plug-ins only refer to them.
class Mtl {
public:
    virtual const char* GetName() = 0;

protected:
    ~Mtl() = default;
};
