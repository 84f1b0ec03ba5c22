// The whole machine at once: every device module back to its start-up state.
#pragma once

namespace device {

// Planes, palette, text window, cursor and colour; key queue; STOP trap and wish to quit; mouse
// driver; random seed; file channel, data folder and injected faults; picture tables; the
// clock's program time and owed time; the beep count; the notices' texts; the failure handler; and
// the quiet back end installed again, its clock at the start. Tests begin and end with it.
void ResetMachine();

}  // namespace device
