SELECT ':NOT' , "A:B" FROM T WHERE X = ? -- :C
 AND Y = :Y /* :D */