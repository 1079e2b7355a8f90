#pragma once

#include "engine/base/Ref.h"

// One integer in a reference-counted box: the object of the "score" notification.
class IntBox : public eng::Ref {
public:
    static IntBox* create(int value);
    int getValue() const { return value; }
    void setValue(int v) { value = v; }

protected:
    explicit IntBox(int v) : value(v) {}

private:
    int value;
};
