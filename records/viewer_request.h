#pragma once
// Handed from the record list to the viewer with the record it opens.

// The slot's record could not be read (its file is missing or was refused):
// the viewer shows the starting position and says so, rather than replaying
// whatever game the record in memory holds.
extern unsigned char ex_bGiboUnreadable;
