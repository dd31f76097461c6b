"""Object-model generator: reads object-model descriptions (*.om) and emits the
host interface declarations, their test doubles and not-implemented bases, the
script wrapper classes and the wrap-factory families."""
