#pragma once
// Switch and port records and the front-panel numbering; no widgets here.
