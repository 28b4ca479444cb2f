#pragma once
// A front panel filled as it looks on a commissioned unit: switch values read and the
// 27 ports in mixed states. For rendering checks and the screenshot pages.

class QWidget;
class SwitchPanelWidget;

namespace kestrune::testkit {

// Fills panel with the sample switch values and port records.
void fillSamplePanel(SwitchPanelWidget *panel);

// A new panel (owned by parent, or by the caller when parent is null), filled as above.
SwitchPanelWidget *createSamplePanel(QWidget *parent = nullptr);

} // namespace kestrune::testkit
