# Exact IEEE double results: every product rounded on its own (no fused
# multiply-add, whatever the target), and rounding-mode changes honoured (the
# kernel's interval arithmetic and the outward-rounded circle boxes rely on
# it). Shared by the module, its native tests and the benchmark's baseline,
# which must compute with the same arithmetic.
function(tarvelo_numeric_flags target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -frounding-math)
  target_link_options(${target} PRIVATE -ffp-contract=off -frounding-math)
endfunction()
