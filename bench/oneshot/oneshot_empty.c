/* The floor of a one-shot start: a C program that does nothing, linked to the C library alone
 * and found without a search path, as Debian's own programs are. */
int main(void) { return 0; }
