// The objects the program's property dialogs are opened on: one for every class the dialog
// registry holds a property dialog for, on an example that has one, made as the commands find
// them. The tests over the dialog table share them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/tradeset.h"

namespace programtest {

struct PropertyObject {
    std::string name;
    const char* example;
    std::uint16_t classId;
    std::function<namedclass*()> object;
};

inline std::vector<PropertyObject> PropertyObjects() {
    constexpr const char* car = "car-purchase.qzn";
    return {
        {"goal properties", car, cid::goal, []() -> namedclass* { return theAnalysis->g(0); }},
        {"measure properties", car, cid::measure, []() -> namedclass* { return theAnalysis->m(0); }},
        {"alternative properties", car, cid::alter, []() -> namedclass* { return theAnalysis->a(0); }},
        {"category properties", car, cid::category,
         []() -> namedclass* {
             auto* c = new category(theAnalysis->m(0), theAnalysis);
             theAnalysis->addcat(c);
             return c;
         }},
        {"preference set properties", car, cid::tradeset, []() -> namedclass* { return theAnalysis->curtrades(); }},
        {"scenario properties", "project-portfolio.qzn", cid::Scenario,
         []() -> namedclass* { return theAnalysis->scen(0); }},
    };
}

// Acts on every row, the rows' examples each opened once, by open, before its first row.
inline void ForEachPropertyObject(const std::function<void(const char* example)>& open,
                                  const std::function<void(const PropertyObject&)>& act) {
    std::string opened;
    for (const PropertyObject& row : PropertyObjects()) {
        if (opened != row.example) {
            open(row.example);
            opened = row.example;
        }
        act(row);
    }
}

} // namespace programtest
