// The template language has no grammar of its own; C is its closest relative, so its library is C's under the
// template language's entry point.
typedef struct TSLanguage TSLanguage;

const TSLanguage* tree_sitter_c(void);

__attribute__((visibility("default"))) const TSLanguage* tree_sitter_zyq(void)
{
    return tree_sitter_c();
}
