#pragma once

// The brand payload's resource type and name: the ones under which the
// executables carry it (resources/payload/) and the program asks for it
// (FirmwareLayout.h). Plain words, not strings, so that a Windows .rc file
// can #include this header and write
//     VORA_PAYLOAD_RESOURCE_NAME VORA_PAYLOAD_RESOURCE_TYPE "file"
// (the resource compiler runs the C preprocessor, and a quoted string would
// not do there). Names match regardless of case; the resource compiler keeps
// them in upper case. Nothing but macros: .rc files read it too.

#define VORA_PAYLOAD_RESOURCE_TYPE EXEFILE
#define VORA_PAYLOAD_RESOURCE_NAME versionhi

// Either of them as a C string literal: VORA_PAYLOAD_TEXT(VORA_PAYLOAD_RESOURCE_NAME) is "versionhi".
#define VORA_PAYLOAD_TEXT(word) VORA_PAYLOAD_QUOTE(word)
#define VORA_PAYLOAD_QUOTE(word) #word
