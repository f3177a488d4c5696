// The program's definition files are tree-sitter queries: their library is the query grammar's under the
// definition language's entry point.
typedef struct TSLanguage TSLanguage;

const TSLanguage* tree_sitter_query(void);

__attribute__((visibility("default"))) const TSLanguage* tree_sitter_syntaxzyq(void)
{
    return tree_sitter_query();
}
