SELECT 1;  -- done
; /* end */