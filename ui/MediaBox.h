#pragma once

#include "obisdata/CodeNotation.h"

class QLineEdit;
class QWidget;

// The box of groups A and B that codes written without them (1.8.0) take, as the look-up box
// and the readout window have it: "1-0" (electricity) until the user writes another.
QLineEdit* MediaBox(QWidget* Parent);

// The groups the box holds; an empty box stands for electricity. Raises what is wrong with a box
// that holds no groups.
TMediaGroups MediaOfBox(const QLineEdit* Box);
