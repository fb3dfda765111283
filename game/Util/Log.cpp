/*
 * Defines the console tags, pairing each printed name with an RGBA colour; the name need not match
 * the constant, as BackButton prints "Back Button".
 */
#include "game/Util/Log.h"

const LogTags::Tag LogTags::Tester{"Tester", {0.47f, 0.5f, 0.67f, 1.0f}};
const LogTags::Tag LogTags::Amplitude{"Amplitude", {0.47f, 0.5f, 0.67f, 1.0f}};
const LogTags::Tag LogTags::BackButton{"Back Button", {0.56f, 0.47f, 0.67f, 1.0f}};
const LogTags::Tag LogTags::Support{"Helpshift", {0.49f, 0.67f, 0.67f, 1.0f}};
const LogTags::Tag LogTags::SpecialEvent{"Special Event", {0.67f, 0.54f, 0.51f, 1.0f}};
const LogTags::Tag LogTags::Ostrel{"TY", {0.47f, 0.67f, 0.0f, 1.0f}};
