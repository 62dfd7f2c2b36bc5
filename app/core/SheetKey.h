#pragma once

// The key every entry form, data operation and report of a sheet page takes:
// the sheet's report-tree record, its page and the variant of its type.

struct SheetKey
{
    long 管理番号 = 0;
    long ページ番号 = 0;
    long 様式枝番号 = 0;
};
