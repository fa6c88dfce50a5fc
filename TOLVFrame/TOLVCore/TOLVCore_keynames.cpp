// Key capture and key names as the redefine-keys screen uses them: LockForGet when a capture
// starts, GetKey once per frame until it gives a code, KeyName to list the bindings.
#include "TOLVCore.h"
#include "TOLVSys.h"

void TOLVCore::LockForGet() { ASys.LockAll(); }

void TOLVCore::LockKey(int code) { ASys.LockOne(code); }

int TOLVCore::GetKey() { return ASys.AnyKey(); }

string TOLVCore::KeyName(int code) { return ASys.ButtonName(code); }
