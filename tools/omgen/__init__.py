"""Object-model generator: reads object-model descriptions (*.om) and emits the
host interface declarations, their test doubles, the script wrapper classes and
the wrap-factory families."""
