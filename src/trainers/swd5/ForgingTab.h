#pragma once

// The forging tabs of 轩辕剑外传：汉之云 as data: "锻造装备" with the 21
// working values of a forging, and "锻造物品属性" with the forged items.

#include "ui/Form.h"

#include <vector>

namespace kelvane::swd5 {

enum ForgingControl {
    kFirstForgingLabel = 700, // 21 labels, in the order of the values
    kFirstForgingValue = 721, // 21 boxes
    kReadForging = 742,       // "读取数据"
    kWriteForging,            // "写入数据"
    kForgingLock,             // check box without caption
    kForgingFill,             // "255"
    kForgingFillAll,          // "一键添加"

    kForgedGroup = 750, // "锻造物品读取●属性修改"
    kReadForged,
    kForgedList,
    kForgedAddressLabel,
    kForgedAddressBox,
    kForgedNameLabel,
    kForgedNameBox,
    kAttributeFunctionHeading,
    kAttributeValueHeading,
    kFirstAttributeLabel = 760,    // "第1种" to "第6种"
    kFirstAttributeFunction = 766, // six drop-down lists of the functions
    kFirstAttributeValue = 772,    // six first values
    kFirstAttributeSecond = 778,   // six second values
};

// The forging lock's timer.
inline constexpr int kForgingLockTimer = 40;
inline constexpr int kForgingLockPeriodMs = 500;

void AddForgingTab(std::vector<ui::ControlSpec>& controls, int tab);
void AddForgedItemsTab(std::vector<ui::ControlSpec>& controls, int tab);

} // namespace kelvane::swd5
