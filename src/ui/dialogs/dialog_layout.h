// What the property dialogs share in their layout.

#pragma once

class QBoxLayout;
class QDialog;
class QPushButton;

namespace notavio {

// OK and Cancel at the bottom right.
void AddOkCancel(QDialog& dialog, QBoxLayout& layout);
QPushButton* AddButton(QBoxLayout& layout, const char* text);

} // namespace notavio
