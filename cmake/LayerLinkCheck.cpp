// Linked with one core layer's whole library and the layers below it, and nothing else: a call
// from that layer into a layer above has nothing to link against, and the build stops there.
int main() {
  return 0;
}
