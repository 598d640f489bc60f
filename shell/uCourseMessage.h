#pragma once
// The course's own message window: a text in the skinned window the course describes in
// "struct_message.txt" (its label "label_messge"), modally; without that file, or without
// the label, the plain skinned message box centred on the main window.

#include "controls/uCourseMessage.h"

// Makes ShowCourseMessage use that window; returns the shower it replaced.
TCourseMessageShower InstallCourseMessage();
