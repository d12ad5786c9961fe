// analysis: the container of one decision analysis and the library's contact with the
// application, which derives its own analysis from it to show messages.
#pragma once

#include "model/core/analysisbase.h"

class analysis : public analysisbase {
public:
    explicit analysis(bool group = false);
    ~analysis() override;

    std::uint16_t isA() const override;
};
