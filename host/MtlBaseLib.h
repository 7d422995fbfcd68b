#pragma once

class Mtl;

// The scene material library: the materials the scene holds, in order.
class MtlBaseLib {
public:
    virtual int Count() = 0;
    virtual Mtl* operator[](int i) = 0;
    // Position of the material with this name, negative when there is none.
    virtual int FindMtlByName(const char* name) = 0;

protected:
    ~MtlBaseLib() = default;
};
