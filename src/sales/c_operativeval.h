#pragma once

#include "row_table.h"

// The operating rates row (identifier 1) of TC_OperatingValues.
class C_OperativeVal {
public:
    // 0 Id, 1 IVA, 2 Winner, 3 Labor; empty after "El insumo NO existe!!!".
    static RowTable SearchValuesOperatives();
};
