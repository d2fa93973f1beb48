#pragma once

class QWidget;

// Puts window into (true) or out of (false) the always-on-top band, keeping its place and size and
// without activating it.
void SetTopMost(QWidget* window, bool topMost);

// Hands the heap's free pages back to the system (the player calls it when minimised).
void TrimWorkingSet();
