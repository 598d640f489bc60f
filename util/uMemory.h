#pragma once
// How the process's freed memory goes back to the system.

// Large blocks (decoded pictures, copies of a window's frame, documents read whole) get
// pages of their own, which go back to the system when the block is freed. By default the
// C library raises that size to the largest block freed so far and serves such blocks from
// the heap, whose freed space then stays resident (about 9 MB of the player's start).
// The program entry calls it first.
void ReturnLargeBlocksWhenFreed();
