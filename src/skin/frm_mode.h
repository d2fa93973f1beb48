#pragma once

// The main window's two forms. The skin places every control once for each of them.
enum class TFrmMode { fmNormal = 1, fmMini = 2 };
