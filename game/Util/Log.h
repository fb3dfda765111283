/*
 * Writes the older layer's lines to the platform console. Ostrel and Tester go through Debug with
 * a fixed tag, while Error writes its text untagged to the console's error output.
 */
#pragma once
// Log and LogTags: the older layer's console lines. A tagged line reads "<tag name>: <text>".

#include "platform/Core/Console.h"

#include <string>

struct LogColor {
    float r, g, b, a;
};

class LogTags {
public:
    struct Tag {
        std::string name;
        LogColor color;
    };
    static const Tag Tester;
    static const Tag Amplitude;
    static const Tag BackButton;
    static const Tag Support;
    static const Tag SpecialEvent;
    static const Tag Ostrel;
};

class Log {
public:
    // Only the tag's name enters the line: Ostrel("x") prints "TY: x".
    static void Debug(const std::string& text, const LogTags::Tag& tag) {
        Platform::Core::Console::Log(tag.name + ": " + text);
    }
    static void Error(const std::string& text) { Platform::Core::Console::Error(text); }
    static void Ostrel(const std::string& text) { Debug(text, LogTags::Ostrel); }
    static void Tester(const std::string& text) { Debug(text, LogTags::Tester); }
};
