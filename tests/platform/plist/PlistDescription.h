/*
 * Walks a value recursively and joins the pieces into one string, so a single string comparison
 * covers kinds, contents and order. Reals, dates and data carry a prefix that keeps them apart
 * from other kinds. Strings are quoted but not escaped and keys are left bare, so the text is
 * meant for comparing and not for parsing back.
 */
#pragma once

// A property-list value as one line of text, so that tests can compare
// whole trees and print them when they differ.

#include "platform/plist/PropertyList.h"

#include <cstdio>
#include <string>

namespace tintaro::plisttest {

inline std::string describe(const platform::PlistValue& value)
{
    using Kind = platform::PlistValue::Kind;
    switch (value.kind()) {
    case Kind::String:
        return '"' + value.stringValue() + '"';
    case Kind::Integer:
        return std::to_string(value.integerValue());
    case Kind::Real:
    case Kind::Date: {
        char number[64];
        // Seventeen significant digits tell any two different doubles apart, and the longest
        // result fits easily in the buffer.
        std::snprintf(number, sizeof number, "%.17g", value.realValue());
        return (value.kind() == Kind::Date ? "date:" : "real:") + std::string(number);
    }
    case Kind::Boolean:
        return value.booleanValue() ? "true" : "false";
    case Kind::Data: {
        std::string out = "data:";
        constexpr char hex[] = "0123456789abcdef";
        // Unsigned, because a negative char would give a negative index into the digits.
        for (unsigned char byte : value.stringValue()) {
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
        return out;
    }
    case Kind::Array: {
        std::string out = "[";
        for (const platform::PlistValue& item : value.arrayItems())
            out += (out.size() > 1 ? ", " : "") + describe(item);
        return out + "]";
    }
    case Kind::Dictionary: {
        std::string out = "{";
        for (const platform::PlistEntry& entry : value.dictionaryEntries())
            out += (out.size() > 1 ? ", " : "") + entry.key + ": " + describe(entry.value);
        return out + "}";
    }
    }
    return "?";
}

} // namespace tintaro::plisttest
