#pragma once
// Message boxes, input dialogs and file dialogs go through one replaceable object.
